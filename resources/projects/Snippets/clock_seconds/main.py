# time.t counts the seconds since the game began; time.frame the frames.

label = None
hand = None


def start():
    global label, hand
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.12, 0.1, 0.18)))
    world.spawn(x=160, y=110,
                shape=Circle(34, stroke=(0.8, 0.8, 0.9), stroke_width=2, segments=32))
    hand = world.spawn(x=160, y=110, shape=Line(0, 0, 0, -30, stroke=(1, 0.8, 0.3), width=2))
    label = world.spawn(x=160, y=30, text=Text("", align="center"))


def update():
    label.text.content = str(int(time.t)) + " s, frame " + str(time.frame)
    # One turn a minute, as a clock's second hand.
    hand.rotation = time.t * 6
