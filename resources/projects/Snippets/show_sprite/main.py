# A sprite is a picture of the project (hero.png) drawn at its entity,
# from the picture's top-left corner.

def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.45, 0.7, 0.95)))
    world.spawn(x=200, y=100, sprite=Sprite("hero"))
    big = world.spawn(x=60, y=50, sprite=Sprite("hero"))
    big.scale = 4
