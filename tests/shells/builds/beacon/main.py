# Draws each beacon the beacon mechanic puts in the world when the game
# starts: the picture shows the mechanic ran.

def update():
    draw.rect(0, 0, 240, 160, fill=(0.1, 0.12, 0.2))
    for b in world.all('Beacon'):
        draw.rect(b.x, b.y, b.Beacon.size, b.Beacon.size, fill=(1, 0.5, 0.1))
