"""Things that move by themselves: each one keeps its speed from frame to
frame, gravity pulls it down, the air slows it and the floor stops it."""

component Motion:
    vx: float
    vy: float
    height: float
    grounded: bool

GRAVITY: tune(0, 2000, step=50) = 900  # Gravity, in pixels a second per second
DRAG: tune(0, 1, step=0.05) = 0.1  # How much speed the air takes away each second, from 0 to all
FLOOR: tune(0, 400, step=4) = 164  # Where the floor is, in pixels from the top


def motion(entity, vx=0, vy=0, height=0):
    """Sets the entity moving at vx, vy pixels a second. It stands on the floor
    when its y plus its height reaches it."""
    entity.Motion = {'vx': vx, 'vy': vy, 'height': height, 'grounded': False}
    return entity


def push(entity, dx, dy):
    """Adds to the entity's speed, in pixels a second."""
    entity.Motion.vx += dx
    entity.Motion.vy += dy


def set_speed(entity, vx, vy):
    """Sets the entity's speed, in pixels a second."""
    entity.Motion.vx = vx
    entity.Motion.vy = vy


def grounded(entity):
    """Whether the entity stands on the floor."""
    return entity.has('Motion') and entity.Motion.grounded


def update():
    keep = max(0, 1 - DRAG * time.dt)
    for e in world.all('Motion'):
        m = e.Motion
        m.vy += GRAVITY * time.dt
        m.vx *= keep
        e.x += m.vx * time.dt
        e.y += m.vy * time.dt
        m.grounded = e.y + m.height >= FLOOR
        if m.grounded:
            # It lands: no further down, and no bounce.
            e.y = FLOOR - m.height
            m.vy = min(0, m.vy)
