# Circle(radius) is centred on its entity: balls that bounce off the edges.

def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.1, 0.08, 0.14)))
    for i in range(6):
        ball = Circle(6 + i, fill=(1, 0.45 + i * 0.1, 0.3))
        world.spawn(x=30 + i * 45, y=40 + i * 15, shape=ball,
                    Ball={'dx': 1.5 + i * 0.3, 'dy': 2.0})


def update():
    for ball in world.all('Ball'):
        ball.x += ball.Ball.dx
        ball.y += ball.Ball.dy
        if ball.x < 10 or ball.x > 310:
            ball.Ball.dx = -ball.Ball.dx
        if ball.y < 10 or ball.y > 170:
            ball.Ball.dy = -ball.Ball.dy
