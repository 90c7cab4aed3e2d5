# The engine calls on_hit_tile(entity, tile) for each tile a body ran into.
# The hero walks until a wall stops it, then turns round.

heading = 2


def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.2, 0.2, 0.3)))
    level = world.spawn(layer=1, map=GridMap(rows=12, columns=20, size=(16, 16), image="tiles"))
    for column in range(20):
        level.map.set(row=10, column=column, tile=(0, 0), tag=1)
    for row in range(6, 10):
        level.map.set(row=row, column=2, tile=(0, 1), tag=2)
        level.map.set(row=row, column=17, tile=(0, 1), tag=2)
    world.spawn(name="hero", parent=level, layer=2, sprite=Sprite("hero"),
                body=GridBody(pos=(80, 140), size=(16, 16)))
    world.spawn(name="said", x=160, y=20, layer=200, text=Text("", align="center"))


def update():
    world.get("hero").body.move = (heading, 3)


def on_hit_tile(entity, tile):
    global heading
    if tile.tag == 2:
        heading = -heading
        entity.flip = heading < 0
        world.get("said").text.content = "wall at column " + str(tile.column)
