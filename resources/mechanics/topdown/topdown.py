"""Walking seen from above: the arrow keys or WASD move every walker in
eight directions, and blocks stand in its way."""

component Walker:
    width: float
    height: float
    facing_x: float
    facing_y: float
    moving: bool

component Block:
    width: float
    height: float

SPEED: tune(20, 240, step=5) = 90  # Walking speed, in pixels a second
KEYS: tune() = True  # The arrow keys and WASD move every walker
ON_SCREEN: tune() = True  # Walkers stay on the screen


def walker(entity, width=10, height=10):
    """Makes the entity a walker. Its x and y are the top-left corner of its box."""
    entity.Walker = {'width': width, 'height': height, 'facing_x': 0.0, 'facing_y': 1.0, 'moving': False}
    return entity


def block(x, y, width, height, color=(0.35, 0.3, 0.3)):
    """Puts a block that walkers cannot pass, its top-left corner at x, y."""
    return world.spawn(x=x, y=y, layer=20, shape=Rect(width, height, fill=color), Block={'width': width, 'height': height})


def walk(entity, dx, dy):
    """Walks the walker one frame in the direction dx, dy (each -1, 0 or 1)."""
    w = entity.Walker
    length = math.sqrt(dx * dx + dy * dy)
    w.moving = length > 0
    if length == 0:
        return
    w.facing_x = dx / length
    w.facing_y = dy / length
    step = SPEED * time.dt
    _move(entity, w.facing_x * step, 0)
    _move(entity, 0, w.facing_y * step)


def facing(entity):
    """The direction the walker last walked, as a list [dx, dy]."""
    return [entity.Walker.facing_x, entity.Walker.facing_y]


def moving(entity):
    """Whether the walker walked this frame."""
    return entity.Walker.moving


def _move(e, dx, dy):
    w = e.Walker
    e.x += dx
    e.y += dy
    for b in world.all('Block'):
        if e.x < b.x + b.Block.width and e.x + w.width > b.x and e.y < b.y + b.Block.height and e.y + w.height > b.y:
            if dx > 0:
                e.x = b.x - w.width
            elif dx < 0:
                e.x = b.x + b.Block.width
            if dy > 0:
                e.y = b.y - w.height
            elif dy < 0:
                e.y = b.y + b.Block.height
    if ON_SCREEN:
        e.x = max(0, min(screen.width - w.width, e.x))
        e.y = max(0, min(screen.height - w.height, e.y))


def update():
    if not KEYS:
        return
    keys = input.keyboard
    dx = 0
    dy = 0
    if keys.left.down or keys.a.down:
        dx -= 1
    if keys.right.down or keys.d.down:
        dx += 1
    if keys.up.down or keys.w.down:
        dy -= 1
    if keys.down.down or keys.s.down:
        dy += 1
    for e in world.all('Walker'):
        walk(e, dx, dy)
