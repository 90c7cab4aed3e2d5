# align says which part of a text sits at its entity: its start, its
# middle or its end. All three labels stand at x = 160, on the line.

def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.12, 0.12, 0.16)))
    world.spawn(x=160, y=0, layer=1, shape=Line(0, 0, 0, 180, stroke=(0.5, 0.5, 0.6)))
    world.spawn(x=160, y=50, text=Text("left", align="left"))
    world.spawn(x=160, y=85, text=Text("center", align="center", color=(1, 0.8, 0.3)))
    world.spawn(x=160, y=120, text=Text("right", align="right", color=(0.5, 0.9, 1)))
