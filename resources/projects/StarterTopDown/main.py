# A top-down garden to build on: the arrow keys walk in four directions.
# Pick every flower; the hedges are in the way, and the bug sends you back
# to the middle. When the last flower is picked, the garden grows a new set.
# Make it yours: move or add hedges in HEDGES ([x, y, width, height]),
# put flowers somewhere else in FLOWERS, or change WALK_SPEED. Every
# picture is a file of the project (hero.png, grass.png, flowers.png,
# tree.png, rock.png, bug.png): draw over them in the Pixel Art workspace
# and the game shows your art.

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
bug = None
label = None
picked = 0
facing_left = False


def grow_hedge(h, first):
    # A hedge is a line of pictures 16 pixels apart over its box: trees
    # around the garden, rocks inside it.
    across = h[2] >= h[3]
    count = max(1, (max(h[2], h[3]) + 15) // 16)
    for i in range(count):
        x = h[0] + i * 16 if across else h[0] + h[2] / 2 - 8
        y = h[1] + h[3] / 2 - 8 if across else h[1] + i * 16
        if first:
            world.spawn(x=x, y=y, layer=2, sprite=Sprite("tree"))
        else:
            world.spawn(x=x, y=y, layer=2, sprite=Sprite("rock", tile=((i % 2) * 16, 0, 16, 16)))


def start():
    global hero, bug, label
    # The grass is on layer 0, the back: grass.png holds two tiles of it.
    for row in range(12):
        for column in range(20):
            tile = Sprite("grass", tile=(((row + column * 3) % 5 == 0) * 16, 0, 16, 16))
            world.spawn(x=column * 16, y=row * 16, layer=0, sprite=tile)
    for i in range(len(HEDGES)):
        grow_hedge(HEDGES[i], i < 4)
    label = world.spawn(x=12, y=12, layer=200, text=Text('Flowers: 0'))
    bug = world.spawn(x=200, y=146, layer=3, sprite=Sprite("bug", tile=(0, 0, 16, 16)), Bug={'dx': 40})
    # The picture's point (3, 6) sits at the hero's place, so the hero's
    # SIZE by SIZE box covers its body.
    hero = world.spawn(x=150, y=80, layer=4, sprite=Sprite("hero", tile=(0, 0, 16, 16), pivot=(3, 6)), Hero=True)
    plant()


def plant():
    for place in FLOWERS:
        world.spawn(x=place[0] - 8, y=place[1] - 8, layer=1, sprite=Sprite("flowers"), Flower=True)


def in_hedge(x, y):
    for h in HEDGES:
        if x + SIZE > h[0] and x < h[0] + h[2] and y + SIZE > h[1] and y < h[1] + h[3]:
            return True
    return False


def walk():
    global facing_left
    dx = 0
    dy = 0
    # Speeds are pixels a second; time.dt is how long one frame lasts.
    if input.keyboard.left.down:
        dx -= WALK_SPEED * time.dt
        facing_left = True
    if input.keyboard.right.down:
        dx += WALK_SPEED * time.dt
        facing_left = False
    if input.keyboard.up.down:
        dy -= WALK_SPEED * time.dt
    if input.keyboard.down.down:
        dy += WALK_SPEED * time.dt
    # Across and down are tried apart, so you slide along a hedge.
    if not in_hedge(hero.x + dx, hero.y):
        hero.x += dx
    if not in_hedge(hero.x, hero.y + dy):
        hero.y += dy
    # hero.png has four pictures of the hero down its first column: a walk.
    step = int(time.t * 8) % 4 if dx != 0 or dy != 0 else 0
    hero.sprite = Sprite("hero", tile=(0, step * 16, 16, 16), pivot=(3, 6), flip=facing_left)


def crawl():
    # The bug walks to and fro between two hedges.
    bug.x += bug.Bug.dx * time.dt
    if bug.x < 190 or bug.x > 290:
        bug.Bug.dx = -bug.Bug.dx
    bug.sprite = Sprite("bug", tile=(0, (int(time.t * 4) % 2) * 16, 16, 16))
    if abs(bug.x + 3 - hero.x) < 10 and abs(bug.y + 3 - hero.y) < 10:
        hero.x = 150
        hero.y = 80


def pick_flowers():
    global picked
    left = 0
    for flower in world.all('Flower'):
        if abs(flower.x + 8 - (hero.x + SIZE / 2)) < 9 and abs(flower.y + 8 - (hero.y + SIZE / 2)) < 9:
            world.destroy(flower)
            picked += 1
        else:
            left += 1
    if left == 0:
        plant()


def update():
    walk()
    crawl()
    pick_flowers()
    label.text = Text('Flowers: ' + str(picked))
