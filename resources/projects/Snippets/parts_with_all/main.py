# entity.all("Cannon") finds the boss's own cannons among its descendants.

def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.08, 0.05, 0.1)))
    boss = world.spawn(name="boss", x=136, y=30, sprite=Sprite("ship", flip=(False, True)))
    boss.scale = 3
    for x in [-4, 22, 48]:
        world.spawn(parent=boss, x=x / 3, y=14, shape=Rect(2, 3, fill=(0.9, 0.3, 0.3)),
                    Cannon=True)


def update():
    boss = world.get("boss")
    boss.x = 136 + 80 * math.sin(time.t)
    if time.frame % 10 == 0:
        cannons = boss.all("Cannon")
        cannon = cannons[(time.frame // 10) % len(cannons)]
        world.spawn(x=boss.x + cannon.x * 3, y=boss.y + 52, shape=Circle(3, fill=(1, 0.5, 0.3)),
                    Shot=True)
    for shot in world.all('Shot'):
        shot.y += 4
        if shot.y > 180:
            world.destroy(shot)
