"""Power-ups to pick up: a heart heals, a shield keeps the collector safe,
boots make it fast and wings make it jump high, each for a while."""

component Upgrade:
    kind: str

component Collector:
    boots: int
    wings: int
    taken: int

LASTS: tune(1, 20) = 8  # How many seconds boots and wings last
SHIELD: tune(1, 20) = 5  # How many seconds a shield keeps the collector safe
REACH: tune(4, 24, step=2) = 10  # How close a collector must come, in pixels

COLOURS = {'heart': (0.95, 0.3, 0.4), 'shield': (0.4, 0.7, 1.0), 'boots': (1.0, 0.6, 0.2), 'wings': (0.95, 0.95, 1.0)}


def drop(kind, x, y):
    """Puts an upgrade to pick up at x, y: "heart", "shield", "boots" or "wings"."""
    colour = COLOURS.get(kind, (1, 1, 1))
    item = world.spawn(x=x, y=y, layer=30, shape=Circle(5, fill=colour, stroke=(1, 1, 1)), Upgrade={'kind': kind})
    item.animate("y", by=2, speed=4)
    return item


def collector(entity):
    """Lets the entity pick up upgrades by touching them."""
    entity.Collector = {'boots': 0, 'wings': 0, 'taken': 0}
    return entity


def active(entity, kind):
    """Whether the collector's boots or wings are still working."""
    if not entity.has('Collector'):
        return False
    if kind == "boots":
        return entity.Collector.boots > 0
    if kind == "wings":
        return entity.Collector.wings > 0
    return False


def taken(entity):
    """How many upgrades the collector has picked up."""
    if entity.has('Collector'):
        return entity.Collector.taken
    return 0


def _take(e, item):
    kind = item.Upgrade.kind
    c = e.Collector
    c.taken += 1
    if kind == "heart":
        health.heal(e, 1)
    elif kind == "shield":
        health.protect(e, SHIELD * time.fps)
    elif kind == "boots":
        c.boots = LASTS * time.fps
    elif kind == "wings":
        c.wings = LASTS * time.fps
    world.destroy(item)


def update():
    items = world.all('Upgrade')
    for e in world.all('Collector'):
        c = e.Collector
        c.boots = max(0, c.boots - 1)
        c.wings = max(0, c.wings - 1)
        for item in items:
            # Measured from the middle of a hero-sized box at the collector's place.
            if item.has('Upgrade') and abs(item.x - e.x - 4) < REACH and abs(item.y - e.y - 6) < REACH:
                _take(e, item)
