# "\n" starts a new line, but a centred or right-aligned Text is aligned
# as one line: give each line its own Text to centre every line. Each
# Text has its own colour.

def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.15, 0.05, 0.08)))
    world.spawn(x=160, y=36, text=Text("GAME OVER", align="center", color=(1, 0.35, 0.35)))
    world.spawn(x=160, y=70, text=Text("Score 1200", align="center"))
    world.spawn(x=160, y=82, text=Text("Best 3400", align="center"))
    world.spawn(x=40, y=100, text=Text("Lines of a\nleft-aligned Text\nstart together"))
    world.spawn(name="again", x=160, y=130,
                text=Text("Space plays again", align="center", color=(1, 0.85, 0.3)))


def update():
    world.get("again").visible = time.frame % 30 < 20
