# expect: 14
from m import a,
