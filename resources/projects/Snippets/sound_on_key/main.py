# An entity plays its Sound; setting sound.time to 0 plays it again from the start.

def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.12, 0.1, 0.2)))
    world.spawn(x=160, y=150, text=Text("Space beeps", align="center"))
    world.spawn(name="speaker", x=160, y=80,
                shape=Circle(20, fill=(0.9, 0.6, 0.3), segments=24), sound=Sound("beep"))


def update():
    if input.keyboard.space.pressed or time.frame % (2 * time.fps) == 0:
        speaker = world.get("speaker")
        speaker.sound.time = 0
        speaker.scale = 1.4
        speaker.tween("sx", "sy", to=1, duration=0.3, ease="out_quad")
