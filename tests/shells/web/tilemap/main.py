# A 64 by 40 tile map walled round with blocks inside it, and two hundred
# bodies moving through it, each turning back from the tiles and the other
# bodies it runs into.

WALL = 1

component Bouncer:
    dx: float
    dy: float


def start():
    level = world.spawn(name="level", layer=1, map=GridMap(rows=40, columns=64, size=(8, 8), image="tiles"))
    for row in range(40):
        for column in range(64):
            edge = row == 0 or row == 39 or column == 0 or column == 63
            block = row % 8 == 4 and column % 9 < 3
            if edge or block:
                level.map.set(row=row, column=column, tile=(0, 0), tag=WALL)
            else:
                level.map.set(row=row, column=column, tile=(1, 0))
    for i in range(200):
        dx = 1 + i % 3
        dy = 1 + i % 2
        if i % 2 == 0:
            dx = -dx
        if i % 3 == 0:
            dy = -dy
        world.spawn(parent=level, layer=2, shape=Rect(5, 5, fill=(0.9, 0.4 + (i % 5) * 0.1, 0.3)),
                    body=GridBody(pos=(12 + (i * 37) % 480, 12 + (i % 8) * 38), size=(5, 5), move=(dx, dy)),
                    Bouncer={'dx': dx, 'dy': dy})


def update():
    for e in world.all('Bouncer'):
        e.body.move = (e.Bouncer.dx, e.Bouncer.dy)


def on_hit_tile(entity, tile):
    entity.Bouncer.dx = -entity.Bouncer.dx
    entity.Bouncer.dy = -entity.Bouncer.dy


def on_hit_body(entity, other):
    entity.Bouncer.dx = -entity.Bouncer.dx
    entity.Bouncer.dy = -entity.Bouncer.dy
