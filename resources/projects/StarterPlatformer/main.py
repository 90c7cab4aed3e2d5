# A small platformer to build on: the arrow keys run, Space or Up jumps.
# Collect every coin and reach the flag; the slime and the spikes send you
# back to the flag post you last touched. Falling off the bottom does too.
# Every picture is a file of the project: hero.png, ground.png, coin.png
# and the others. Draw over them in the Pixel Art workspace and the game
# shows your art.

GRAVITY: tune(200, 1500) = 800
RUN_SPEED: tune(40, 240) = 120
JUMP_SPEED: tune(100, 500) = 320

PLATFORMS = [
    [0, 164, 320, 16],
    [40, 126, 70, 8],
    [140, 98, 70, 8],
    [230, 70, 70, 8],
]
COINS = [[75, 108], [175, 80], [265, 52], [300, 146]]
SPIKES = [[196, 148]]

hero = None
label = None
slime = None
vy = 0.0
on_ground = False
facing_left = False
collected = 0
home = [20, 148]


def ground_tile(left, right, below):
    # ground.png holds 16 tiles; which one fits says where the neighbours are:
    # 2 on the right, 4 below, 8 on the left.
    mask = (2 if right else 0) + (4 if below else 0) + (8 if left else 0)
    return ((mask % 4) * 16, (mask // 4) * 16)


def lay_platform(p):
    count = max(1, (p[2] + 15) // 16)
    for i in range(count):
        for row in range(max(1, p[3] // 16)):
            x, y = ground_tile(i > 0, i < count - 1, row < p[3] // 16 - 1)
            tile = Sprite("ground", tile=(x, y, 16, 16))
            world.spawn(x=p[0] + i * 16, y=p[1] + row * 16, layer=2, sprite=tile)


def start():
    global hero, label, slime
    # The sky is on layer 0, the back, so everything else shows over it.
    world.spawn(x=0, y=0, layer=0, shape=Rect(320, 180, fill=(0.25, 0.5, 0.82)))
    # scenery.png: a hill, a cloud and a bush, side by side.
    for place in [[90, 6], [150, 24], [250, 4]]:
        world.spawn(x=place[0], y=place[1], layer=1, sprite=Sprite("scenery", tile=(16, 0, 16, 16)))
    for x in [0, 16, 160, 272]:
        world.spawn(x=x, y=148, layer=1, sprite=Sprite("scenery", tile=(0, 0, 16, 16)))
    for x in [96, 224]:
        world.spawn(x=x, y=148, layer=1, sprite=Sprite("scenery", tile=(32, 0, 16, 16)))
    for p in PLATFORMS:
        lay_platform(p)
    for place in COINS:
        world.spawn(x=place[0], y=place[1], layer=3, sprite=Sprite("coin", tile=(0, 0, 16, 16)), Coin=True)
    for place in SPIKES:
        world.spawn(x=place[0], y=place[1], layer=3, sprite=Sprite("spike"), Spike=True)
    world.spawn(x=250, y=54, layer=3, sprite=Sprite("flag", tile=(0, 0, 16, 16)), Flag=True)
    world.spawn(x=90, y=110, layer=3, sprite=Sprite("checkpoint", tile=(0, 0, 16, 16)), Post=True)
    slime = world.spawn(x=150, y=82, layer=3, sprite=Sprite("slime", tile=(0, 0, 16, 16)), Slime={'dx': 20})
    hero = world.spawn(x=home[0], y=home[1], layer=4, sprite=Sprite("hero", tile=(0, 0, 16, 16)), Hero=True)
    label = world.spawn(x=6, y=4, layer=200, text=Text('Coins: 0', color=(1, 1, 1)))


def run_and_jump():
    global vy, facing_left
    # Speeds are pixels a second; time.dt is how long one frame lasts.
    moving = False
    if input.keyboard.left.down:
        hero.x -= RUN_SPEED * time.dt
        facing_left = True
        moving = True
    if input.keyboard.right.down:
        hero.x += RUN_SPEED * time.dt
        facing_left = False
        moving = True
    hero.x = max(0, min(304, hero.x))
    if on_ground and (input.keyboard.space.pressed or input.keyboard.up.pressed):
        vy = -JUMP_SPEED
    vy += GRAVITY * time.dt
    hero.y += vy * time.dt
    # hero.png has four pictures of the hero down its first column: a walk.
    step = int(time.t * 8) % 4 if moving else 0
    hero.sprite = Sprite("hero", tile=(0, step * 16, 16, 16), flip=facing_left)


def back_home():
    global vy
    hero.x = home[0]
    hero.y = home[1]
    vy = 0.0


def land():
    global vy, on_ground
    on_ground = False
    for p in PLATFORMS:
        inside = hero.x + 12 > p[0] and hero.x + 4 < p[0] + p[2]
        if inside and vy >= 0 and hero.y + 16 >= p[1] and hero.y + 16 - vy * time.dt <= p[1] + 1:
            hero.y = p[1] - 16
            vy = 0.0
            on_ground = True
    if hero.y > 200:
        back_home()


def touches(thing):
    return abs(thing.x - hero.x) < 12 and abs(thing.y - hero.y) < 14


def pick_up_coins():
    global collected
    for coin in world.all('Coin'):
        # coin.png has four pictures of a coin turning.
        coin.sprite = Sprite("coin", tile=(0, (int(time.t * 6) % 4) * 16, 16, 16))
        if touches(coin):
            world.destroy(coin)
            collected += 1
            label.text.content = 'Coins: ' + str(collected)


def slime_and_spikes():
    global home
    slime.x += slime.Slime.dx * time.dt
    # It walks to and fro on its platform.
    if slime.x < 140 or slime.x > 194:
        slime.Slime.dx = -slime.Slime.dx
    slime.sprite = Sprite("slime", tile=(0, (int(time.t * 3) % 2) * 16, 16, 16))
    if touches(slime):
        back_home()
    for spike in world.all('Spike'):
        if touches(spike):
            back_home()
    for post in world.all('Post'):
        if touches(post):
            home = [post.x, post.y]
            post.sprite = Sprite("checkpoint", tile=(0, 16, 16, 16))
    for flag in world.all('Flag'):
        flag.sprite = Sprite("flag", tile=(0, (int(time.t * 4) % 2) * 16, 16, 16))
        if touches(flag) and len(world.all('Coin')) == 0:
            label.text.content = 'You made it!'


def update():
    run_and_jump()
    land()
    pick_up_coins()
    slime_and_spikes()
