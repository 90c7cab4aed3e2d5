# A small platformer to build on: the arrow keys run, Space or Up jumps.
# Collect every coin. Falling off the bottom puts you back at the start.
# The sky, the platforms, the coins and the hero are entities with a shape:
# give the hero a sprite of your own (sprite=Sprite("hero")) and it shows.

GRAVITY: tune(200, 1500) = 800
RUN_SPEED: tune(40, 240) = 120
JUMP_SPEED: tune(100, 500) = 320

PLATFORMS = [
    [0, 164, 320, 16],
    [40, 126, 70, 8],
    [140, 98, 70, 8],
    [230, 70, 70, 8],
]
COINS = [[75, 112], [175, 84], [265, 56], [300, 150]]

hero = None
label = None
vy = 0.0
on_ground = False
collected = 0


def start():
    global hero, label
    # The sky is on layer 0, the back, so everything else shows over it.
    world.spawn(x=0, y=0, layer=0, shape=Rect(320, 180, fill=(0.45, 0.7, 0.95)))
    for p in PLATFORMS:
        world.spawn(x=p[0], y=p[1], layer=1, shape=Rect(p[2], p[3], fill=(0.3, 0.55, 0.25)))
    for place in COINS:
        world.spawn(x=place[0], y=place[1], shape=Circle(4, fill=(1, 0.85, 0.2)), Coin=True)
    hero = world.spawn(x=20, y=140, shape=Rect(8, 12, fill=(0.9, 0.3, 0.3)), Hero=True)
    label = world.spawn(x=6, y=4, layer=200, text=Text('Coins: 0', color=(0.1, 0.15, 0.3)))


def run_and_jump():
    global vy
    # Speeds are pixels a second; time.dt is how long one frame lasts.
    if input.keyboard.left.down:
        hero.x -= RUN_SPEED * time.dt
    if input.keyboard.right.down:
        hero.x += RUN_SPEED * time.dt
    hero.x = max(0, min(312, hero.x))
    if on_ground and (input.keyboard.space.pressed or input.keyboard.up.pressed):
        vy = -JUMP_SPEED
    vy += GRAVITY * time.dt
    hero.y += vy * time.dt


def land():
    global vy, on_ground
    on_ground = False
    for p in PLATFORMS:
        inside = hero.x + 8 > p[0] and hero.x < p[0] + p[2]
        if inside and vy >= 0 and hero.y + 12 >= p[1] and hero.y + 12 - vy * time.dt <= p[1] + 1:
            hero.y = p[1] - 12
            vy = 0.0
            on_ground = True
    if hero.y > 200:
        hero.x = 20
        hero.y = 140
        vy = 0.0


def pick_up_coins():
    global collected
    for coin in world.all('Coin'):
        if abs(coin.x - (hero.x + 4)) < 8 and abs(coin.y - (hero.y + 6)) < 10:
            world.destroy(coin)
            collected += 1
            label.text.content = 'Coins: ' + str(collected)


def update():
    run_and_jump()
    land()
    pick_up_coins()
