"""Hit points for anything that can be hurt: damage, a few safe frames
after each hit while it blinks, healing, and a bar over whatever is hurt."""

component Health:
    value: int
    most: int
    safe: int

START: tune(1, 10) = 3  # Hit points a new health starts with
SAFE_FRAMES: tune(0, 90, step=5) = 30  # Frames of safety after a hit, while it blinks
BARS: tune() = True  # A bar over each hurt entity shows its health
REMOVE_AT_ZERO: tune() = False  # An entity whose health reaches zero is removed


def give(entity, points=0):
    """Gives the entity health: points hit points, or START when left out."""
    most = points if points > 0 else START
    entity.Health = {'value': most, 'most': most, 'safe': 0}
    return entity


def damage(entity, amount=1):
    """Takes hit points from the entity unless it is safe from a hit it just took.
    Whether it was hurt."""
    if not entity.has('Health') or entity.Health.safe > 0 or entity.Health.value <= 0:
        return False
    entity.Health.value = max(0, entity.Health.value - amount)
    entity.Health.safe = SAFE_FRAMES
    if entity.Health.value == 0 and REMOVE_AT_ZERO:
        world.destroy(entity)
    return True


def heal(entity, amount=1):
    """Gives hit points back, never more than the entity started with."""
    if entity.has('Health'):
        entity.Health.value = min(entity.Health.most, entity.Health.value + amount)


def protect(entity, frames):
    """Keeps the entity safe from hits for that many frames."""
    if entity.has('Health'):
        entity.Health.safe = max(entity.Health.safe, frames)


def alive(entity):
    """Whether the entity still has hit points left."""
    return entity.has('Health') and entity.Health.value > 0


def points(entity):
    """The hit points the entity has left; 0 without health."""
    if entity.has('Health'):
        return entity.Health.value
    return 0


def update():
    for e in world.all('Health'):
        h = e.Health
        if h.safe > 0:
            h.safe -= 1
            # Blinks four times a second while safe.
            e.visible = h.safe == 0 or (h.safe // 4) % 2 == 0
        if BARS and h.value < h.most and h.value > 0:
            width = 12
            draw.rect(e.x - 2, e.y - 5, width, 3, fill=(0.2, 0.05, 0.05))
            draw.rect(e.x - 2, e.y - 5, width * h.value / h.most, 3, fill=(0.9, 0.2, 0.25))
