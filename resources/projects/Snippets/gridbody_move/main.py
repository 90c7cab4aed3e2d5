# The arrow keys move the hero one grid cell at a time; the cells are 16 points.

CELL = 16
REPEAT: tune(4, 30) = 10

col = 3
row = 6
wait = 0


def start():
    world.spawn(x=col * CELL, y=row * CELL, Hero=True)


def step_on_grid():
    global col, row, wait
    if wait > 0:
        wait -= 1
        return
    dc = 0
    dr = 0
    if input.keyboard.left.down:
        dc = -1
    elif input.keyboard.right.down:
        dc = 1
    elif input.keyboard.up.down:
        dr = -1
    elif input.keyboard.down.down:
        dr = 1
    if dc != 0 or dr != 0:
        col = max(0, min(19, col + dc))
        row = max(0, min(6, row + dr))
        wait = REPEAT


def update():
    step_on_grid()
    draw.rect(0, 0, 320, 180, fill=(0.12, 0.14, 0.2))
    draw.rect(0, 7 * CELL, 320, CELL, fill=(0.35, 0.3, 0.25))
    for hero in world.all('Hero'):
        hero.x = col * CELL
        hero.y = row * CELL
        draw.rect(hero.x + 3, hero.y + 2, 10, 12, fill=(0.95, 0.8, 0.3))
