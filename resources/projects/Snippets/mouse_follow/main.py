# The pupils turn towards the mouse: math.atan2 gives the angle to it.

def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.9, 0.8, 0.6)))
    for x in [130, 190]:
        world.spawn(x=x, y=90,
                    shape=Circle(22, fill=(1, 1, 1), stroke=(0.2, 0.2, 0.2), segments=24))
        world.spawn(x=x, y=90, layer=129, shape=Circle(8, fill=(0.1, 0.1, 0.2)),
                    Pupil={'cx': x, 'cy': 90})


def update():
    at = input.mouse.pos
    for pupil in world.all('Pupil'):
        angle = math.atan2(at.y - pupil.Pupil.cy, at.x - pupil.Pupil.cx)
        pupil.x = pupil.Pupil.cx + 12 * math.cos(angle)
        pupil.y = pupil.Pupil.cy + 12 * math.sin(angle)
