"""A camera that follows the hero softly, looks a little ahead of it,
stays inside the level and shakes when asked."""

component Followed:
    weight: float

SMOOTH: tune(1, 20) = 6  # How slowly the camera catches up; 1 follows at once
AHEAD: tune(0, 80, step=4) = 24  # How far ahead of a moving hero it looks, in pixels
ZOOM: tune(0.5, 4, step=0.25) = 1  # How much larger the world is shown

eye = None
edges = [0, 0, 0, 0]
ahead = 0.0
last_x = 0.0


def follow(entity):
    """Makes the camera follow the entity."""
    entity.Followed = {'weight': 1.0}
    return entity


def level(width, height):
    """Keeps the view inside a level of that size, its top-left corner at 0, 0."""
    edges[0] = 0
    edges[1] = 0
    edges[2] = width
    edges[3] = height


def shake(strength=4, frames=10):
    """Shakes the view: 2 is a bump, 8 an explosion."""
    eye.camera.shake(strength, frames)


def camera_entity():
    """The entity that carries the camera."""
    return eye


def _inside(centre, half, low, high):
    if high - low <= 2 * half:
        return (low + high) / 2
    return max(low + half, min(high - half, centre))


def start():
    global eye
    eye = world.spawn(name="camera_follow", x=screen.width / 2, y=screen.height / 2, camera=Camera(zoom=ZOOM))


def update():
    global ahead, last_x
    for target in world.all('Followed'):
        moved = target.x - last_x
        last_x = target.x
        if moved > 0.2:
            ahead = min(AHEAD, ahead + 2)
        elif moved < -0.2:
            ahead = max(-AHEAD, ahead - 2)
        x = target.x + ahead
        y = target.y
        eye.x += (x - eye.x) / SMOOTH
        eye.y += (y - eye.y) / SMOOTH
        break
    eye.camera.zoom = ZOOM
    if edges[2] > 0:
        eye.x = _inside(eye.x, screen.width / (2 * ZOOM), edges[0], edges[2])
        eye.y = _inside(eye.y, screen.height / (2 * ZOOM), edges[1], edges[3])
