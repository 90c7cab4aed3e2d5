# The arrow keys move the hero one grid cell at a time over the level of
# level1.tilemap; its body stops at the level's tiles. The cells are 16 pixels.

CELL = 16
REPEAT: tune(4, 30) = 10

level = None
hero = None
wait = 0


def start():
    global level, hero
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.12, 0.14, 0.2)))
    level = world.spawn(layer=1, map=GridMap(tilemap="level1"))
    place = GridBody(pos=(3 * CELL, 6 * CELL), size=(CELL, CELL))
    hero = world.spawn(parent=level, layer=2, sprite=Sprite("hero", animation="idle"),
                       body=place)


def update():
    global wait
    hero.body.move = (0, 0)
    if wait > 0:
        wait -= 1
        return
    across = 0
    down = 0
    if input.keyboard.left.down:
        across = -1
    elif input.keyboard.right.down:
        across = 1
    elif input.keyboard.up.down:
        down = -1
    elif input.keyboard.down.down:
        down = 1
    column = hero.body.pos[0] // CELL + across
    row = hero.body.pos[1] // CELL + down
    if (across != 0 or down != 0) and 0 <= column < 20 and 0 <= row < 8:
        # One frame's move of a whole cell; a tile in the way stops it.
        hero.body.move = (across * CELL, down * CELL)
        wait = REPEAT
