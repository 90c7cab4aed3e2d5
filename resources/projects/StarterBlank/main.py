# Your game starts here. start() runs once; update() runs every frame.
# Press the arrow keys to move the ball, then make it your own:
# change SPEED (or drag its slider while the game runs) and run it again.

SPEED: tune(1, 8) = 2


def start():
    # The background is an entity on layer 0, the back; the ball is drawn over it.
    world.spawn(x=0, y=0, layer=0, shape=Rect(320, 180, fill=(0.08, 0.1, 0.2)))
    world.spawn(x=160, y=90, shape=Circle(10, fill=(1, 0.8, 0.25)), Ball={'radius': 10})
    world.spawn(x=160, y=160, text=Text("The arrow keys move the ball", align="center"))


def update():
    for ball in world.all('Ball'):
        if input.keyboard.left.down:
            ball.x -= SPEED
        if input.keyboard.right.down:
            ball.x += SPEED
        if input.keyboard.up.down:
            ball.y -= SPEED
        if input.keyboard.down.down:
            ball.y += SPEED
