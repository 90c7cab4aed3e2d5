# "\n" starts a new line; each Text has its own colour.

def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.15, 0.05, 0.08)))
    world.spawn(x=160, y=36, text=Text("GAME OVER", align="center", color=(1, 0.35, 0.35)))
    world.spawn(x=160, y=70, text=Text("Score 1200\nBest 3400", align="center"))
    world.spawn(name="again", x=160, y=130,
                text=Text("Space plays again", align="center", color=(1, 0.85, 0.3)))


def update():
    world.get("again").visible = time.frame % 30 < 20
