# Show a line one letter at a time: the text is cut to what has been typed.

LINE = "Once upon a time,\na small game began."
FRAMES_A_LETTER: tune(1, 6) = 2


def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.08, 0.08, 0.1)))
    world.spawn(x=10, y=120, layer=1,
                shape=Rect(300, 50, fill=(0.2, 0.2, 0.35), stroke=(1, 1, 1)))
    world.spawn(name="line", x=20, y=130, layer=2, text=Text(""))


def update():
    # Typed out, then held a while before it starts again.
    shown = (time.frame // FRAMES_A_LETTER) % (len(LINE) + 40)
    world.get("line").text.content = LINE[:shown]
