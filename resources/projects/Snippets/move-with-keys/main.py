# Hold the arrow keys to move the square; it stays on the screen.

SPEED: tune(1, 8) = 3

square = None


def start():
    global square
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.15, 0.2, 0.15)))
    square = world.spawn(x=150, y=80, shape=Rect(20, 20, fill=(0.95, 0.9, 0.4)))


def update():
    if input.keyboard.left.down:
        square.x -= SPEED
    if input.keyboard.right.down:
        square.x += SPEED
    if input.keyboard.up.down:
        square.y -= SPEED
    if input.keyboard.down.down:
        square.y += SPEED
    square.x = max(0, min(300, square.x))
    square.y = max(0, min(160, square.y))
