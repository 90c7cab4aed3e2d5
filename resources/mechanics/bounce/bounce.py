"""Balls that fly and bounce: off the edges of the screen, off walls you
put up, and off each other, with gravity if you want it."""

component Bouncer:
    vx: float
    vy: float
    radius: float

component Wall:
    width: float
    height: float

GRAVITY: tune(0, 800, step=20) = 0  # Gravity, in pixels a second per second
SPRING: tune(0.5, 1, step=0.05) = 1  # How much of its speed a ball keeps at each bounce
EACH_OTHER: tune() = True  # Balls bounce off each other too
EDGES: tune() = True  # The edges of the screen are walls

bounces = 0


def ball(entity, vx, vy, radius=4):
    """Makes the entity a ball that flies at vx, vy pixels a second and bounces.
    Its x and y are the ball's middle."""
    entity.Bouncer = {'vx': vx, 'vy': vy, 'radius': radius}
    return entity


def wall(x, y, width, height, color=(0.8, 0.8, 0.85)):
    """Puts up a wall whose top-left corner is at x, y."""
    return world.spawn(x=x, y=y, layer=20, shape=Rect(width, height, fill=color), Wall={'width': width, 'height': height})


def push(entity, vx, vy):
    """Sets the ball's speed, in pixels a second."""
    entity.Bouncer.vx = vx
    entity.Bouncer.vy = vy


def count():
    """How many bounces there have been."""
    return bounces


def _off_edges(e):
    global bounces
    b = e.Bouncer
    r = b.radius
    if e.x < r and b.vx < 0 or e.x > screen.width - r and b.vx > 0:
        b.vx = -b.vx * SPRING
        bounces += 1
    if e.y < r and b.vy < 0 or e.y > screen.height - r and b.vy > 0:
        b.vy = -b.vy * SPRING
        bounces += 1
    e.x = max(r, min(screen.width - r, e.x))
    e.y = max(r, min(screen.height - r, e.y))


def _off_walls(e):
    global bounces
    b = e.Bouncer
    r = b.radius
    for w in world.all('Wall'):
        inside_x = e.x + r > w.x and e.x - r < w.x + w.Wall.width
        inside_y = e.y + r > w.y and e.y - r < w.y + w.Wall.height
        if not (inside_x and inside_y):
            continue
        # The side it came through is the one it is least deep into.
        depth_x = min(e.x + r - w.x, w.x + w.Wall.width - (e.x - r))
        depth_y = min(e.y + r - w.y, w.y + w.Wall.height - (e.y - r))
        if depth_x < depth_y:
            b.vx = -b.vx * SPRING
            e.x += -depth_x if e.x < w.x + w.Wall.width / 2 else depth_x
        else:
            b.vy = -b.vy * SPRING
            e.y += -depth_y if e.y < w.y + w.Wall.height / 2 else depth_y
        bounces += 1


def _off_each_other(balls):
    global bounces
    for i in range(len(balls)):
        a = balls[i]
        for j in range(i + 1, len(balls)):
            c = balls[j]
            dx = c.x - a.x
            dy = c.y - a.y
            reach = a.Bouncer.radius + c.Bouncer.radius
            apart = math.sqrt(dx * dx + dy * dy)
            if apart >= reach or apart == 0:
                continue
            nx = dx / apart
            ny = dy / apart
            closing = (a.Bouncer.vx - c.Bouncer.vx) * nx + (a.Bouncer.vy - c.Bouncer.vy) * ny
            if closing > 0:
                # Equal balls trade their speeds along the line between them.
                a.Bouncer.vx -= closing * nx * SPRING
                a.Bouncer.vy -= closing * ny * SPRING
                c.Bouncer.vx += closing * nx * SPRING
                c.Bouncer.vy += closing * ny * SPRING
                bounces += 1


def update():
    balls = world.all('Bouncer')
    for e in balls:
        e.Bouncer.vy += GRAVITY * time.dt
        e.x += e.Bouncer.vx * time.dt
        e.y += e.Bouncer.vy * time.dt
        _off_walls(e)
        if EDGES:
            _off_edges(e)
    if EACH_OTHER:
        _off_each_other(balls)
