# Coin Climb: run with the arrow keys, jump with Space or Up. Take all the
# coins and reach the flag; the crawlers cost a life. Three lives. The
# camera and the hero's sliding run come from follow.py. Everything on the
# screen is an entity with a shape or a text; the sky and the counts ride on
# the camera.

GRAVITY: tune(200, 1500) = 800
RUN_SPEED: tune(40, 240) = 120
JUMP_SPEED: tune(100, 500) = 330
CRAWL_SPEED: tune(10, 120) = 30

VIEW_WIDTH = 320
LEVEL_WIDTH = 480
START = [20, 140]
PLATFORMS = [
    [0, 164, 130, 16],
    [170, 164, 150, 16],
    [40, 126, 70, 8],
    [140, 98, 70, 8],
    [230, 70, 70, 8],
    [96, 46, 60, 8],
    [350, 164, 130, 16],
    [370, 120, 60, 8],
]
COINS = [[75, 112], [175, 84], [265, 56], [300, 150], [120, 32], [200, 150], [400, 104], [455, 150]]
FLAG = [110, 22]

hero = None
view = None
cover = None
run = 0.0
vy = 0.0
on_ground = False
lives = 3
collected = 0
won = False
flash = 0


def start():
    global hero, view, cover
    # The camera shows its entity at the middle of the screen; its children
    # stay in place on the screen: the sky behind, the counts and the end's cover in front.
    view = world.spawn(x=VIEW_WIDTH / 2, y=90, camera=Camera())
    world.spawn(parent=view, x=-160, y=-90, layer=0,
                shape=Rect(320, 180, fill=(0.35, 0.6, 0.9)))
    cover = world.spawn(parent=view, x=-160, y=-90, layer=250,
                        shape=Rect(320, 180, fill=(0.4, 0.1, 0.1)))
    cover.visible = False
    for p in PLATFORMS:
        world.spawn(x=p[0], y=p[1], layer=1, shape=Rect(p[2], p[3], fill=(0.3, 0.55, 0.25)))
    world.spawn(x=FLAG[0], y=FLAG[1], layer=1, shape=Rect(2, 24, fill=(0.9, 0.9, 0.9)))
    world.spawn(name="flag", x=FLAG[0] + 2, y=FLAG[1], layer=1,
                shape=Rect(10, 6, fill=(0.6, 0.6, 0.6)))
    hero = world.spawn(x=START[0], y=START[1], shape=Rect(8, 12, fill=(0.9, 0.3, 0.3)),
                       Hero=True)
    world.spawn(x=190, y=156, shape=Rect(8, 8, fill=(0.45, 0.2, 0.5)),
                Crawler={'left': 172, 'right': 312, 'dir': 1})
    world.spawn(x=150, y=90, shape=Rect(8, 8, fill=(0.45, 0.2, 0.5)),
                Crawler={'left': 142, 'right': 202, 'dir': -1})
    world.spawn(x=380, y=156, shape=Rect(8, 8, fill=(0.45, 0.2, 0.5)),
                Crawler={'left': 352, 'right': 472, 'dir': 1})
    for i in range(lives):
        world.spawn(parent=view, x=-152 + i * 10, y=-84, layer=200,
                    shape=Rect(6, 6, fill=(0.9, 0.3, 0.3)), Life=True)
    world.spawn(name="coins", parent=view, x=152, y=-86, layer=200,
                text=Text("", align="right", color=(1, 0.9, 0.4)))
    put_coins()


def put_coins():
    for coin in world.all('Coin'):
        world.destroy(coin)
    for place in COINS:
        world.spawn(x=place[0], y=place[1], shape=Circle(4, fill=(1, 0.85, 0.2)), Coin=True)


def show_counts():
    for i, life in enumerate(world.all('Life')):
        life.visible = i < lives
    world.get("coins").text.content = "Coins " + str(collected) + " / " + str(len(COINS))
    done = collected == len(COINS)
    world.get("flag").shape = Rect(10, 6, fill=(0.3, 0.9, 0.4) if done else (0.6, 0.6, 0.6))


def back_to_start():
    global run, vy, flash
    hero.x = START[0]
    hero.y = START[1]
    run = 0.0
    vy = 0.0
    flash = time.fps


def move_hero():
    global run, vy
    wanted = 0
    if input.keyboard.left.down:
        wanted -= RUN_SPEED
    if input.keyboard.right.down:
        wanted += RUN_SPEED
    run = follow.sliding(run, wanted, RUN_SPEED * 0.15)
    # Speeds are pixels a second; time.dt is how long one frame lasts.
    hero.x += run * time.dt
    hero.x = max(0, min(LEVEL_WIDTH - 8, hero.x))
    if on_ground and (input.keyboard.space.pressed or input.keyboard.up.pressed):
        vy = -JUMP_SPEED
    vy += GRAVITY * time.dt
    hero.y += vy * time.dt


def land():
    global vy, on_ground, lives
    on_ground = False
    for p in PLATFORMS:
        inside = hero.x + 8 > p[0] and hero.x < p[0] + p[2]
        if inside and vy >= 0 and hero.y + 12 >= p[1] and hero.y + 12 - vy * time.dt <= p[1] + 1:
            hero.y = p[1] - 12
            vy = 0.0
            on_ground = True
    if hero.y > 200:
        lives -= 1
        back_to_start()


def move_crawlers():
    global lives
    for c in world.all('Crawler'):
        c.x += c.Crawler.dir * CRAWL_SPEED * time.dt
        if c.x < c.Crawler.left or c.x > c.Crawler.right - 8:
            c.Crawler.dir = -c.Crawler.dir
        if flash == 0 and abs(c.x - hero.x) < 8 and abs(c.y - (hero.y + 4)) < 8:
            lives -= 1
            back_to_start()


def take_coins():
    global collected, won
    for coin in world.all('Coin'):
        if abs(coin.x - (hero.x + 4)) < 8 and abs(coin.y - (hero.y + 6)) < 10:
            world.destroy(coin)
            collected += 1
    near_flag = abs(hero.x - FLAG[0]) < 10 and abs(hero.y - FLAG[1]) < 16
    if collected == len(COINS) and near_flag:
        won = True


def follow_hero():
    view.x = follow.camera(hero.x + 4, LEVEL_WIDTH, VIEW_WIDTH) + VIEW_WIDTH / 2
    # The hero blinks while it cannot be hurt.
    hero.visible = flash % 6 < 3
    show_counts()


def update():
    global flash, lives, collected, won
    if won or lives <= 0:
        cover.shape = Rect(320, 180, fill=(0.1, 0.4, 0.2) if won else (0.4, 0.1, 0.1))
        cover.visible = True
        if input.keyboard.space.pressed:
            lives = 3
            collected = 0
            won = False
            cover.visible = False
            put_coins()
            back_to_start()
            show_counts()
        return
    if flash > 0:
        flash -= 1
    move_hero()
    land()
    move_crawlers()
    take_coins()
    follow_hero()
