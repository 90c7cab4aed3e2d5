# The demo of Platformer Movement: the runner climbs two platforms and
# jumps down again.


def start():
    world.spawn(x=0, y=0, layer=0, shape=Rect(320, 180, fill=(0.45, 0.7, 0.95)))
    world.spawn(x=250, y=28, layer=1, shape=Circle(14, fill=(1, 0.9, 0.5)))
    platformer.platform(0, 164, 320, 16)
    platformer.platform(90, 130, 60, 8, color=(0.55, 0.4, 0.25))
    platformer.platform(180, 96, 60, 8, color=(0.55, 0.4, 0.25))
    hero = world.spawn(name="hero", x=20, y=150, layer=40, shape=Rect(8, 12, fill=(0.9, 0.3, 0.3)))
    platformer.runner(hero)


def update():
    pass
