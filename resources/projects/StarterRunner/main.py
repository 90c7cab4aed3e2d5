# An endless runner to build on: the hero runs by itself, Space or Up
# jumps. Jump the crates and catch the coins; the score is how far you ran.
# Hitting a crate ends the run, and Space runs again.
# Make it yours: change the jump, how fast the run gets quicker (SPEED_UP),
# or the crates' sizes in new_crate(). Every picture is a file of the
# project (hero.png, ground.png, crate.png, coin.png, scenery.png): draw
# over them in the Pixel Art workspace and the game shows your art.

GRAVITY: tune(200, 1500) = 900
JUMP_SPEED: tune(100, 500) = 330
START_SPEED: tune(40, 240) = 110
SPEED_UP: tune(0, 20) = 4

GROUND = 150

hero = None
label = None
vy = 0.0
speed = START_SPEED
distance = 0.0
gap = 150.0
coins = 0
crashed = False


def start():
    global hero, label
    # The sky is on layer 0, the back, so the distance's text shows over it.
    world.spawn(x=0, y=0, shape=Rect(320, 180, fill=(0.25, 0.5, 0.82)), layer=0)
    # scenery.png: a hill, a cloud and a bush, side by side. They slide past
    # slower than the ground, so they look far away.
    for i in range(6):
        cloud = Sprite("scenery", tile=(16, 0, 16, 16))
        world.spawn(x=i * 64, y=16 + (i % 3) * 14, layer=1, sprite=cloud, Far={'speed': 0.2})
        hill_or_bush = Sprite("scenery", tile=((i % 2) * 32, 0, 16, 16))
        world.spawn(x=i * 64 + 24, y=GROUND - 16, layer=1, sprite=hill_or_bush, Far={'speed': 0.5})
    # The ground: tiles of ground.png, grass on top (tile 10) and earth below (tile 15).
    for i in range(21):
        world.spawn(x=i * 16, y=GROUND, layer=2, sprite=Sprite("ground", tile=(32, 32, 16, 16)), Tile=True)
        world.spawn(x=i * 16, y=GROUND + 16, layer=2, sprite=Sprite("ground", tile=(48, 48, 16, 16)), Tile=True)
    label = world.spawn(x=6, y=4, layer=200, text=Text('Distance: 0 m', color=(1, 1, 1)))
    hero = world.spawn(x=40, y=GROUND - 16, layer=4, sprite=Sprite("hero", tile=(0, 0, 16, 16)), Hero=True)


def new_crate():
    # Crates of a random height, some way off the right edge: crate.png is
    # 16 pixels high, so it is drawn at size / 16 of its size.
    size = random.randint(10, 22)
    crate = world.spawn(x=330, y=GROUND - size, layer=3, sprite=Sprite("crate"), Crate={'size': size})
    crate.scale = size / 16
    if random.randint(0, 1) == 1:
        coin = Sprite("coin", tile=(0, 0, 16, 16))
        world.spawn(x=330 + size / 2 - 8, y=GROUND - size - 40, layer=3, sprite=coin, Coin=True)


def jump():
    global vy
    on_ground = hero.y >= GROUND - 16
    if on_ground and (input.keyboard.space.pressed or input.keyboard.up.pressed):
        vy = -JUMP_SPEED
    # Speeds are pixels a second; time.dt is how long one frame lasts.
    vy += GRAVITY * time.dt
    hero.y = min(GROUND - 16, hero.y + vy * time.dt)
    # hero.png has four pictures of the hero down its first column: a run.
    step = int(time.t * 10) % 4 if on_ground else 1
    hero.sprite = Sprite("hero", tile=(0, step * 16, 16, 16))


def run():
    global speed, distance, gap, crashed, coins
    speed += SPEED_UP * time.dt
    distance += speed * time.dt
    gap -= speed * time.dt
    if gap <= 0:
        new_crate()
        gap = random.randint(120, 260)
    for tile in world.all('Tile'):
        tile.x -= speed * time.dt
        if tile.x < -16:
            tile.x += 336
    for thing in world.all('Far'):
        thing.x -= speed * thing.Far.speed * time.dt
        if thing.x < -16:
            thing.x += 384
    for coin in world.all('Coin'):
        coin.x -= speed * time.dt
        # coin.png has four pictures of a coin turning.
        coin.sprite = Sprite("coin", tile=(0, (int(time.t * 6) % 4) * 16, 16, 16))
        if abs(coin.x - hero.x) < 12 and abs(coin.y - hero.y) < 14:
            world.destroy(coin)
            coins += 1
        elif coin.x < -30:
            world.destroy(coin)
    for crate in world.all('Crate'):
        crate.x -= speed * time.dt
        s = crate.Crate.size
        if crate.x < -30:
            world.destroy(crate)
        elif crate.x < hero.x + 12 and crate.x + s > hero.x + 4 and hero.y + 16 > crate.y:
            crashed = True


def update():
    global crashed, speed, distance, vy, coins
    if crashed and input.keyboard.space.pressed:
        for thing in world.all('Crate') + world.all('Coin'):
            world.destroy(thing)
        crashed = False
        speed = START_SPEED
        distance = 0.0
        coins = 0
        vy = 0.0
    if not crashed:
        jump()
        run()
    metres = str(int(distance / 10)) + ' m'
    if crashed:
        label.text = Text('Crashed at ' + metres + '  -  Space runs again', color=(1, 0.85, 0.8))
    else:
        label.text = Text('Distance: ' + metres + '   Coins: ' + str(coins), color=(1, 1, 1))
