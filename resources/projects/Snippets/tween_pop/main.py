# Tween the scale with "out_back" for a pop that overshoots a little.

def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.2, 0.1, 0.3)))
    world.spawn(name="star", x=160, y=80, shape=Circle(24, fill=(1, 0.85, 0.3), segments=24))
    world.spawn(x=160, y=150, text=Text("Space pops it", align="center"))


def update():
    star = world.get("star")
    if input.keyboard.space.pressed or time.frame % 45 == 0:
        star.scale = 0.3
        star.tween("sx", "sy", to=1, duration=0.5, ease="out_back")
