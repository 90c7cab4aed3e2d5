# The demo of Follow Camera: a level three screens wide with hills and
# trees; the camera follows the rider along it and stops at its ends.

rider = None


def start():
    global rider
    world.spawn(x=0, y=0, layer=0, shape=Rect(960, 180, fill=(0.5, 0.75, 0.95)))
    for i in range(12):
        world.spawn(x=i * 90 + 20, y=150, layer=1, shape=Circle(40, fill=(0.45, 0.7, 0.4)))
    world.spawn(x=0, y=150, layer=2, shape=Rect(960, 30, fill=(0.3, 0.5, 0.25)))
    for i in range(16):
        world.spawn(x=i * 60 + 30, y=128, layer=3, shape=Rect(4, 22, fill=(0.45, 0.3, 0.2)))
        world.spawn(x=i * 60 + 32, y=124, layer=4, shape=Circle(9, fill=(0.2, 0.5, 0.25)))
    rider = world.spawn(name="rider", x=40, y=138, layer=10, shape=Rect(10, 12, fill=(0.9, 0.3, 0.3)))
    camera_follow.follow(rider)
    camera_follow.level(960, 180)


def update():
    if input.keyboard.right.down:
        rider.x = min(950, rider.x + 150 * time.dt)
    if input.keyboard.left.down:
        rider.x = max(0, rider.x - 150 * time.dt)
    if input.keyboard.x.pressed:
        camera_follow.shake(5, 12)
