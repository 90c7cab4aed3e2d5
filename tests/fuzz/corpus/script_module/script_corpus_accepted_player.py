"""Moves the player with the arrow keys."""

SPEED = 3
player = None


def start():
    global player
    player = world.spawn(Sprite("hero"), x=10, y=20)


def update(dt):
    dx = 0
    if input.down("left"):
        dx -= SPEED
    elif input.down("right"):
        dx += SPEED
    else:
        dx = 0
    player.x = max(0, min(screen.width, player.x + dx * dt))
