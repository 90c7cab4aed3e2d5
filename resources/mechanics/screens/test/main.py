# The demo of Screens: the title waits for Space, the ball bounces while the
# game is on, and after three seconds the game is over until Space again.

ball = None
left = 0


def start():
    global ball
    world.spawn(x=0, y=0, layer=0, shape=Rect(320, 180, fill=(0.2, 0.45, 0.35)))
    ball = world.spawn(x=160, y=90, layer=10, shape=Circle(6, fill=(1, 1, 1)), Ball={'dx': 3, 'dy': 2})


def update():
    global left
    if not screens.playing():
        return
    if screens.new_game():
        left = 3 * time.fps
    ball.x += ball.Ball.dx
    ball.y += ball.Ball.dy
    if ball.x < 6 or ball.x > 314:
        ball.Ball.dx = -ball.Ball.dx
    if ball.y < 6 or ball.y > 174:
        ball.Ball.dy = -ball.Ball.dy
    left -= 1
    if left == 0:
        screens.game_over("Time's up!")
