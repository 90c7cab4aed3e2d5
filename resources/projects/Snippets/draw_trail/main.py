# A trail of the comet's last places, drawn each frame with draw.polyline.

trail = []


def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.02, 0.02, 0.08)))
    world.spawn(name="comet", shape=Circle(5, fill=(1, 0.9, 0.6)))


def update():
    global trail
    comet = world.get("comet")
    comet.x = 160 + 120 * math.sin(time.t * 1.3)
    comet.y = 90 + 60 * math.sin(time.t * 2.1)
    trail = (trail + [comet.x, comet.y])[-40:]
    if len(trail) >= 4:
        draw.polyline(trail, color=(1, 0.6, 0.2), width=2)
