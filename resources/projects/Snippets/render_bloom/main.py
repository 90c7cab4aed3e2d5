# render.bloom spreads a glow around the bright parts of the picture.

def start():
    render.enabled = True
    render.bloom.enabled = True
    render.bloom.intensity = 0.8
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.02, 0.02, 0.06)))
    ship = world.spawn(name="ship", x=136, y=100, sprite=Sprite("ship"))
    ship.scale = 3
    for i in range(6):
        lamp = world.spawn(x=30 + i * 52, y=40, shape=Circle(6, fill=(1, 0.9, 0.5)))
        lamp.animate("sx", "sy", by=0.3, speed=2 + i)
