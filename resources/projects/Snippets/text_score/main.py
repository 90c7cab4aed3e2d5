# A label is an entity with a Text: set text.content when the number changes.

score = 0


def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.1, 0.1, 0.2)))
    world.spawn(name="score", x=312, y=6, layer=200, text=Text("Score: 0", align="right"))
    world.spawn(x=160, y=86, text=Text("Press Space", align="center", color=(0.7, 0.8, 1)))


def update():
    global score
    if input.keyboard.space.pressed or time.frame % time.fps == 0:
        score += 10
        world.get("score").text.content = "Score: " + str(score)
