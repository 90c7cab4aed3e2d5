# Tween "alpha", the see-through of a sprite's tint, to fade it out and in.

def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.05, 0.05, 0.15)))
    ship = world.spawn(name="ship", x=136, y=66, sprite=Sprite("ship"))
    ship.scale = 3


def update():
    ship = world.get("ship")
    if time.frame % (2 * time.fps) == 0:
        faded = ship.color.a < 0.5
        ship.tween("alpha", to=1 if faded else 0.1, duration=0.8, ease="in_out_quad")
