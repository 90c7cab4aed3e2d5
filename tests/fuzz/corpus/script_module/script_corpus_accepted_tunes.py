SPEED: tune(1, 6) = 2  # Player speed
JUMP: tune(0.5, 6, step=0.5) = 2.5
GRAVITY: tune(-3, 3) = -1
DEBUG: tune() = True
