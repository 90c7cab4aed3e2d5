# A thousand movers bouncing between the walls, each drawn as a small box
# whose colour follows its speed, over a sky with a sun.

component Mover:
    dx: float
    dy: float


def start():
    for i in range(1000):
        world.spawn(x=i % 320, y=(i * 7) % 180, Mover={'dx': (i % 5) - 2, 'dy': (i % 3) - 1})


def update():
    draw.rect(0, 0, 320, 180, fill=(0.08, 0.1, 0.2))
    draw.circle(260, 40, 18, fill=(1, 0.8, 0.25))
    for e in world.all('Mover'):
        e.x = e.x + e.Mover.dx
        e.y = e.y + e.Mover.dy
        if e.x < 0 or e.x > 316:
            e.Mover.dx = -e.Mover.dx
        if e.y < 0 or e.y > 176:
            e.Mover.dy = -e.Mover.dy
        draw.rect(e.x, e.y, 4, 4, fill=(0.3 + 0.1 * e.Mover.dx, 0.6, 0.5 + 0.2 * e.Mover.dy))
