# Entities with a component, found again with world.all() each frame.

def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.05, 0.05, 0.12)))
    for i in range(8):
        world.spawn(x=20 + i * 38, y=90, shape=Circle(3, fill=(1, 1, 0.8)),
                    Star={'speed': 1 + i % 3})


def update():
    for star in world.all('Star'):
        star.y += star.Star.speed
        if star.y > 180:
            star.y = 0
