# The demo of Physics: stones thrown across the sky fall, slow down and
# land; Space throws them up again.


def start():
    world.spawn(x=0, y=0, layer=0, shape=Rect(320, 180, fill=(0.55, 0.75, 0.95)))
    world.spawn(x=0, y=164, layer=1, shape=Rect(320, 16, fill=(0.45, 0.35, 0.25)))
    for i in range(6):
        stone = world.spawn(x=20 + i * 12, y=150 - i * 10, layer=10, shape=Circle(5, fill=(0.5 + i * 0.08, 0.45, 0.5)))
        physics.motion(stone, 40 + i * 25, -200 - i * 30, 5)


def update():
    if input.keyboard.space.pressed:
        for stone in world.all('Motion'):
            physics.push(stone, 0, -320)
