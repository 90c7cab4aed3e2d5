# start() runs once; update() runs every frame, 30 times a second.

frames = 0
label = None


def start():
    global label
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.1, 0.12, 0.2)))
    label = world.spawn(x=10, y=10, text=Text("frame 0"))
    world.spawn(name="box", x=0, y=84, shape=Rect(12, 12, fill=(0.3, 0.8, 1)))


def update():
    global frames
    frames += 1
    label.text.content = "frame " + str(frames)
    world.get("box").x = frames % 320
