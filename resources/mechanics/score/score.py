"""Points for the player, the best score kept from one play to the next,
and both shown in a corner of the screen."""

SHOW: tune() = True  # Show the score in the top-left corner
KEEP_BEST: tune() = True  # Remember the best score between plays

BEST_KEY = "score.best"

points = 0
best = 0
shown = -1
label = None


def add(amount=1):
    """Adds points to the score (a negative amount takes them away, never below 0)."""
    global points, best
    points = max(0, points + amount)
    if points > best:
        best = points
        if KEEP_BEST:
            storage.save(BEST_KEY, best)


def value():
    """The score so far."""
    return points


def best_score():
    """The best score ever reached, kept between plays."""
    return best


def reset():
    """Puts the score back to 0 for a new game; the best score stays."""
    global points
    points = 0


def start():
    global best, label
    if KEEP_BEST:
        best = storage.load(BEST_KEY, 0)
    label = world.spawn(name="score", x=6, y=5, layer=250, text=Text("", color=(1, 1, 1)))


def _view_corner():
    # The top-left corner of what the screen shows, as the camera moves it.
    for eye in world.all('camera'):
        zoom = eye.camera.zoom
        return [eye.x - screen.width / (2 * zoom), eye.y - screen.height / (2 * zoom), zoom]
    return [0, 0, 1]


def update():
    global shown
    corner = _view_corner()
    label.x = corner[0] + 6 / corner[2]
    label.y = corner[1] + 5 / corner[2]
    label.scale = 1 / corner[2]
    label.visible = SHOW
    if shown != points:
        shown = points
        if best > 0:
            label.text.content = "Score " + str(points) + "   Best " + str(best)
        else:
            label.text.content = "Score " + str(points)
