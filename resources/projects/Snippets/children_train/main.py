# Wagons spawned with parent= ride along with their engine; entity.children lists them.

def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.5, 0.75, 0.9)))
    world.spawn(y=130, layer=1, shape=Rect(320, 4, fill=(0.3, 0.25, 0.2)))
    engine = world.spawn(name="engine", x=0, y=106, shape=Rect(30, 22, fill=(0.8, 0.2, 0.2)))
    for i in range(4):
        world.spawn(parent=engine, x=-36 * (i + 1),
                    shape=Rect(30, 18, fill=(0.3, 0.4 + i * 0.1, 0.7)))
    world.spawn(name="count", x=6, y=6, layer=200,
                text=Text(str(len(engine.children)) + " wagons"))


def update():
    engine = world.get("engine")
    engine.x += 2
    if engine.x > 480:
        engine.x = 0
