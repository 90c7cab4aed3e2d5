"""Jumping for anything that Physics moves: Space leaps from the floor, a
second press can leap again in the air, and the arrow keys steer."""

component Jumper:
    jumps: int
    late: int

STRENGTH: tune(100, 600, step=10) = 330  # How fast a jump starts, in pixels a second
DOUBLE: tune() = True  # A second jump in the air
STEER: tune(0, 240, step=10) = 100  # How fast the arrow keys move a jumper sideways, in pixels a second
LATE_FRAMES: tune(0, 10) = 4  # Frames after leaving the floor when a jump still counts


def jumper(entity, height=12):
    """Makes the entity jump with Space; Physics moves it, and stands it on the
    floor by its height."""
    if not entity.has('Motion'):
        physics.motion(entity, 0, 0, height)
    entity.Jumper = {'jumps': 0, 'late': 0}
    return entity


def leap(entity):
    """Makes the jumper jump now if it may: from the floor, just after it, or once in the air."""
    j = entity.Jumper
    if physics.grounded(entity) or j.late > 0:
        j.jumps = 1
    elif DOUBLE and j.jumps == 1:
        j.jumps = 2
    else:
        return False
    j.late = 0
    physics.set_speed(entity, entity.Motion.vx, -STRENGTH)
    return True


def in_air(entity):
    """Whether the jumper is off the floor."""
    return not physics.grounded(entity)


def update():
    keys = input.keyboard
    for e in world.all('Jumper'):
        j = e.Jumper
        if physics.grounded(e):
            j.jumps = 0
            j.late = LATE_FRAMES
        elif j.late > 0:
            j.late -= 1
        steer = 0
        if keys.left.down:
            steer -= STEER
        if keys.right.down:
            steer += STEER
        e.Motion.vx = steer
        if keys.space.pressed or keys.up.pressed:
            leap(e)
