# A top-down garden to build on: the arrow keys walk in four directions.
# Pick every flower; the hedges are in the way. When the last flower is
# picked, the garden grows a new set.
# Make it yours: move or add hedges in HEDGES ([x, y, width, height]),
# put flowers somewhere else in FLOWERS, or change WALK_SPEED.

WALK_SPEED: tune(30, 200) = 90

SIZE = 10
HEDGES = [
    [0, 0, 320, 8],
    [0, 172, 320, 8],
    [0, 0, 8, 180],
    [312, 0, 8, 180],
    [60, 40, 120, 10],
    [220, 30, 10, 90],
    [40, 110, 100, 10],
    [170, 130, 10, 42],
]
FLOWERS = [[40, 32], [100, 70], [200, 60], [280, 150], [90, 150], [260, 20], [140, 150]]

hero = None
label = None
picked = 0


def start():
    global hero, label
    # The grass is on layer 0, the back, so the count's text shows over it.
    world.spawn(x=0, y=0, shape=Rect(320, 180, fill=(0.45, 0.7, 0.35)), layer=0)
    for h in HEDGES:
        world.spawn(x=h[0], y=h[1], layer=1, shape=Rect(h[2], h[3], fill=(0.15, 0.4, 0.2)))
    label = world.spawn(x=12, y=12, layer=200, text=Text('Flowers: 0'))
    hero = world.spawn(x=150, y=80, shape=Rect(SIZE, SIZE, fill=(0.95, 0.8, 0.55)), Hero=True)
    plant()


def plant():
    for place in FLOWERS:
        flower = world.spawn(x=place[0], y=place[1], shape=Circle(5, fill=(0.95, 0.45, 0.7)),
                             Flower=True)
        # The yellow heart is a child: it moves and goes with its flower.
        world.spawn(parent=flower, layer=129, shape=Circle(2, fill=(1, 0.9, 0.3)))


def in_hedge(x, y):
    for h in HEDGES:
        if x + SIZE > h[0] and x < h[0] + h[2] and y + SIZE > h[1] and y < h[1] + h[3]:
            return True
    return False


def walk():
    dx = 0
    dy = 0
    # Speeds are pixels a second; time.dt is how long one frame lasts.
    if input.keyboard.left.down:
        dx -= WALK_SPEED * time.dt
    if input.keyboard.right.down:
        dx += WALK_SPEED * time.dt
    if input.keyboard.up.down:
        dy -= WALK_SPEED * time.dt
    if input.keyboard.down.down:
        dy += WALK_SPEED * time.dt
    # Across and down are tried apart, so you slide along a hedge.
    if not in_hedge(hero.x + dx, hero.y):
        hero.x += dx
    if not in_hedge(hero.x, hero.y + dy):
        hero.y += dy


def pick_flowers():
    global picked
    left = 0
    for flower in world.all('Flower'):
        if abs(flower.x - (hero.x + SIZE / 2)) < 9 and abs(flower.y - (hero.y + SIZE / 2)) < 9:
            world.destroy(flower)
            picked += 1
        else:
            left += 1
    if left == 0:
        plant()


def update():
    walk()
    pick_flowers()
    label.text = Text('Flowers: ' + str(picked))
