# draw.line in loops: a grid laid over the game, and the ball's cell marked.

CELL: tune(8, 40) = 20


def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.1, 0.12, 0.2)))
    world.spawn(name="ball", shape=Circle(8, fill=(1, 0.8, 0.3)))


def update():
    ball = world.get("ball")
    ball.x = 160 + 100 * math.cos(time.t)
    ball.y = 90 + 50 * math.sin(time.t)
    for x in range(0, 321, CELL):
        draw.line(x, 0, x, 180, color=(1, 1, 1, 0.2))
    for y in range(0, 181, CELL):
        draw.line(0, y, 320, y, color=(1, 1, 1, 0.2))
    draw.rect(ball.x // CELL * CELL, ball.y // CELL * CELL, CELL, CELL, stroke=(1, 0.8, 0.3))
