# Three thousand sprites moved by update(), each an 8 by 8 ball bouncing
# between the walls over a dark sky.

component Ball:
    dx: float
    dy: float


def start():
    for i in range(3000):
        world.spawn(x=4 + i % 312, y=4 + (i * 7) % 172, sprite=Sprite("ball"),
                    Ball={'dx': (i % 5) - 2, 'dy': (i % 3) - 1})


def update():
    draw.rect(0, 0, 320, 180, fill=(0.05, 0.06, 0.12))
    for e in world.all('Ball'):
        e.x = e.x + e.Ball.dx
        e.y = e.y + e.Ball.dy
        if e.x < 4 or e.x > 316:
            e.Ball.dx = -e.Ball.dx
        if e.y < 4 or e.y > 176:
            e.Ball.dy = -e.Ball.dy
