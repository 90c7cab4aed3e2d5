# A small platformer to build on: the arrow keys run, Space or Up jumps.
# Collect every coin. Falling off the bottom puts you back at the start.

GRAVITY: tune(200, 1500) = 800
RUN_SPEED: tune(40, 240) = 120
JUMP_SPEED: tune(100, 500) = 320

STEP = 1 / 60
PLATFORMS = [
    [0, 164, 320, 16],
    [40, 126, 70, 8],
    [140, 98, 70, 8],
    [230, 70, 70, 8],
]
COINS = [[75, 112], [175, 84], [265, 56], [300, 150]]

hero = None
vy = 0.0
on_ground = False
collected = 0


def start():
    global hero
    hero = world.spawn(x=20, y=140, Hero=True)
    for place in COINS:
        world.spawn(x=place[0], y=place[1], Coin=True)


def run_and_jump():
    global vy, on_ground
    if input.keyboard.left.down:
        hero.x -= RUN_SPEED * STEP
    if input.keyboard.right.down:
        hero.x += RUN_SPEED * STEP
    hero.x = max(0, min(312, hero.x))
    if on_ground and (input.keyboard.space.pressed or input.keyboard.up.pressed):
        vy = -JUMP_SPEED
    vy += GRAVITY * STEP
    hero.y += vy * STEP


def land():
    global vy, on_ground
    on_ground = False
    for p in PLATFORMS:
        inside = hero.x + 8 > p[0] and hero.x < p[0] + p[2]
        if inside and vy >= 0 and hero.y + 12 >= p[1] and hero.y + 12 - vy * STEP <= p[1] + 1:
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


def update():
    run_and_jump()
    land()
    pick_up_coins()
    draw.rect(0, 0, 320, 180, fill=(0.45, 0.7, 0.95))
    for p in PLATFORMS:
        draw.rect(p[0], p[1], p[2], p[3], fill=(0.3, 0.55, 0.25))
    for coin in world.all('Coin'):
        draw.circle(coin.x, coin.y, 4, fill=(1, 0.85, 0.2))
    draw.rect(hero.x, hero.y, 8, 12, fill=(0.9, 0.3, 0.3))
    for i in range(collected):
        draw.circle(10 + i * 10, 10, 3, fill=(1, 0.85, 0.2))
