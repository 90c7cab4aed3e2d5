# A component is a dict of fields: each slime keeps its own health.

def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.12, 0.1, 0.16)))
    for i in range(4):
        world.spawn(x=50 + i * 70, y=100, shape=Circle(14, fill=(0.4, 0.85, 0.4)),
                    Health={'value': 3 + i * 3})


def update():
    if time.frame % 15 == 0:
        for slime in world.all('Health'):
            slime.Health.value -= 1
            if slime.Health.value <= 0:
                slime.Health.value = 12
    # The bars are drawn over the world, above each slime.
    for slime in world.all('Health'):
        draw.rect(slime.x - 18, slime.y - 26, slime.Health.value * 3, 4, fill=(0.9, 0.2, 0.2))
