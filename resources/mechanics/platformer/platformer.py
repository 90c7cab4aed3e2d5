"""Running and jumping seen from the side: gravity pulls every runner down,
platforms hold it up, and the arrow keys and Space move it."""

component Runner:
    width: float
    height: float
    vx: float
    vy: float
    on_ground: bool
    direction: float
    jump_asked: bool

component Platform:
    width: float
    height: float

GRAVITY: tune(200, 2000, step=50) = 900  # Gravity, in pixels a second per second
RUN_SPEED: tune(20, 300, step=10) = 120  # Running speed, in pixels a second
JUMP: tune(2, 20) = 10  # Jump strength: the speed a jump starts with, in pixels a frame
KEYS: tune() = True  # The arrow keys and Space move every runner

FASTEST_FALL = 600


def runner(entity, width=8, height=12):
    """Makes the entity a runner: gravity pulls it and platforms hold it up.
    Its x and y are the top-left corner of its box."""
    entity.Runner = {'width': width, 'height': height, 'vx': 0.0, 'vy': 0.0, 'on_ground': False,
                     'direction': 0.0, 'jump_asked': False}
    return entity


def platform(x, y, width, height, color=(0.3, 0.55, 0.25)):
    """Makes a solid platform whose top-left corner is at x, y."""
    return world.spawn(x=x, y=y, layer=20, shape=Rect(width, height, fill=color),
                       Platform={'width': width, 'height': height})


def on_ground(entity):
    """Whether the runner stands on a platform."""
    return entity.has('Runner') and entity.Runner.on_ground


def run(entity, direction):
    """Sets which way the runner runs: -1 left, 1 right, 0 to stand.
    With KEYS on, the arrow keys set it every frame."""
    entity.Runner.direction = max(-1, min(1, direction))


def jump(entity):
    """Asks the runner to jump; it leaves the ground on its next step if it stands on a platform."""
    entity.Runner.jump_asked = True


def _read_keys(e):
    keys = input.keyboard
    direction = 0
    if keys.left.down or keys.a.down:
        direction -= 1
    if keys.right.down or keys.d.down:
        direction += 1
    e.Runner.direction = direction
    if keys.space.pressed or keys.up.pressed or keys.w.pressed:
        e.Runner.jump_asked = True


def _touching(x, y, width, height):
    found = []
    for p in world.all('Platform'):
        if x < p.x + p.Platform.width and x + width > p.x and y < p.y + p.Platform.height and y + height > p.y:
            found.append(p)
    return found


def _step(e):
    r = e.Runner
    r.vx = r.direction * RUN_SPEED
    if r.jump_asked and r.on_ground:
        r.vy = -JUMP * time.fps
    r.jump_asked = False
    r.vy = min(FASTEST_FALL, r.vy + GRAVITY * time.dt)
    # Across first, then up or down, so a wall never stops a fall.
    e.x += r.vx * time.dt
    for p in _touching(e.x, e.y, r.width, r.height):
        if r.vx > 0:
            e.x = p.x - r.width
        elif r.vx < 0:
            e.x = p.x + p.Platform.width
    e.y += r.vy * time.dt
    r.on_ground = False
    for p in _touching(e.x, e.y, r.width, r.height):
        if r.vy > 0:
            e.y = p.y - r.height
            r.on_ground = True
        elif r.vy < 0:
            e.y = p.y + p.Platform.height
        r.vy = 0.0


def update():
    for e in world.all('Runner'):
        if KEYS:
            _read_keys(e)
        _step(e)
