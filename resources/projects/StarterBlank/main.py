# Your game starts here. start() runs once; update() runs every frame.
# Press the arrow keys to move the ball, then make it your own.

def start():
    world.spawn(x=160, y=90, Ball={'radius': 10})


def update():
    draw.rect(0, 0, 320, 180, fill=(0.08, 0.1, 0.2))
    for ball in world.all('Ball'):
        if input.keyboard.left.down:
            ball.x -= 2
        if input.keyboard.right.down:
            ball.x += 2
        if input.keyboard.up.down:
            ball.y -= 2
        if input.keyboard.down.down:
            ball.y += 2
        draw.circle(ball.x, ball.y, 10, fill=(1, 0.8, 0.25))
